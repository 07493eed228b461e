// Sea paths on lattice and sparse sea graphs and the landing search (the game's searches against the literal
// ones), and the city graph's hop tables for 1000 cities.
#include <benchmark/benchmark.h>

#include <deque>
#include <map>
#include <random>

#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/sea_graph.h"
#include "tests/map/literal_map_searches.h"
#include "tests/map/literal_sea_path.h"

namespace {

// Everybody is at peace and holds nothing in common: gates are all held by country 1.
class cBenchServices : public cMapServices {
public:
    cBenchServices() { previous_ = SetMapServices(this); }
    ~cBenchServices() override { SetMapServices(previous_); }
    cCountry* CountryById(int) const override { return nullptr; }
    bool IsAlliedWith(int a, int b) const override { return a == b; }
    bool IsAtWar(int, int) const override { return false; }
    int UnitOwner(const cUnit&) const override { return 0; }
    int UnitSpottedLevel(const cUnit&) const override { return 0; }
    float UnitEffectiveStrength(const cUnit&) const override { return 0; }

private:
    const cMapServices* previous_ = nullptr;
};

struct sSeaWorld {
    cMap map;
    cSeaGraph graph;
};

sWezelGrafuMorz Zone(int id) {
    sWezelGrafuMorz node;
    node.id = id;
    node.type = SEA_NODE_ZONE;
    return node;
}

// An n x n lattice of sea zones, each joined both ways to its four neighbours: every corner-to-corner route
// of the least length is a shortest path.
void BuildLattice(sSeaWorld& world, int n) {
    world.map.Reset(2, 2);
    auto& nodes = world.graph.Nodes();
    nodes.clear();
    for (int id = 1; id <= n * n; ++id) nodes.push_back(Zone(id));
    auto id = [n](int x, int y) { return y * n + x + 1; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            auto& edges = nodes[static_cast<size_t>(id(x, y) - 1)].edges;
            if (x + 1 < n) edges.push_back({id(x + 1, y), -1, -1});
            if (y + 1 < n) edges.push_back({id(x, y + 1), -1, -1});
            if (x > 0) edges.push_back({id(x - 1, y), -1, -1});
            if (y > 0) edges.push_back({id(x, y - 1), -1, -1});
        }
}

// 300 nodes (one in ten a port), a ring plus two random edges each way per node, one edge in eight through
// a strait held by country 1.
void BuildSparse(sSeaWorld& world) {
    std::mt19937 rng(300);
    world.map.Reset(20, 20);
    for (sHex& hex : world.map.Hexes()) {
        hex.terrain = TERRAIN_PLAIN;
        hex.controller = 1;
    }
    auto& nodes = world.graph.Nodes();
    nodes.clear();
    const int count = 300;
    for (int id = 1; id <= count; ++id) {
        sWezelGrafuMorz node = Zone(id);
        if (id % 10 == 0) {
            node.type = SEA_NODE_PORT;
            node.column = id % 20;
            node.row = id / 20;
        }
        nodes.push_back(node);
    }
    auto link = [&](int a, int b) {
        sSeaEdge edge{b, -1, -1};
        if (rng() % 8 == 0) edge = {b, static_cast<int>(rng() % 20), static_cast<int>(rng() % 20)};
        nodes[static_cast<size_t>(a - 1)].edges.push_back(edge);
        nodes[static_cast<size_t>(b - 1)].edges.push_back({a, edge.gateColumn, edge.gateRow});
    };
    for (int id = 1; id <= count; ++id) {
        link(id, id % count + 1);
        for (int k = 0; k < 2; ++k) link(id, static_cast<int>(rng() % count) + 1);
    }
}

void BM_SeaPathLattice(benchmark::State& state) {
    cBenchServices services;
    sSeaWorld world;
    const int n = static_cast<int>(state.range(0));
    BuildLattice(world, n);
    std::vector<int> path;
    for (auto _ : state) {
        world.graph.FindPath(1, n * n, 1, true, path, world.map);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["nodes"] = n * n;
}
BENCHMARK(BM_SeaPathLattice)->Arg(6)->Arg(10)->Arg(15)->Unit(benchmark::kMicrosecond);

void BM_SeaPathLatticeLiteral(benchmark::State& state) {
    cBenchServices services;
    sSeaWorld world;
    const int n = static_cast<int>(state.range(0));
    BuildLattice(world, n);
    std::vector<int> path;
    size_t queued = 0;
    bool capped = false;
    for (auto _ : state) {
        LiteralFindPath(world.graph, 1, n * n, 1, true, path, world.map, queued, 50'000'000, capped);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["queued"] = static_cast<double>(queued);
    if (capped) state.SkipWithError("queue passed 50 million entries");
}
// 15 x 15 would queue C(30, 15) - 1, about 155 million entries: it does not finish in useful time.
BENCHMARK(BM_SeaPathLatticeLiteral)->Arg(6)->Arg(10)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_SeaPathSparse(benchmark::State& state) {
    cBenchServices services;
    sSeaWorld world;
    BuildSparse(world);
    const bool literal = state.range(0) != 0;
    std::vector<int> path;
    size_t queued = 0, total = 0;
    bool capped = false;
    int goal = 1;
    for (auto _ : state) {
        // Every start to a spread of goals: country 2 is kept out of the straits, country 1 passes them.
        goal = (goal + 37) % 300 + 1;
        const int start = (goal * 7) % 300 + 1;
        for (int country : {1, 2}) {
            if (literal)
                LiteralFindPath(world.graph, start, goal, country, false, path, world.map, queued, 50'000'000, capped);
            else
                world.graph.FindPath(start, goal, country, false, path, world.map);
            total += queued;
            benchmark::DoNotOptimize(path.data());
        }
    }
    if (literal) state.counters["queued/search"] = static_cast<double>(total) / (2.0 * state.iterations());
}
BENCHMARK(BM_SeaPathSparse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HopTables1000Cities(benchmark::State& state) {
    cBenchServices services;
    cMap map;
    map.Reset(50, 20);
    std::deque<cCity> store;
    std::vector<cCity*> cities;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 50; ++column) {
            store.emplace_back();
            cCity* city = &store.back();
            city->column = column;
            city->row = row;
            city->type = CITY_REGULAR;
            map.GetHex(column, row).terrain = TERRAIN_PLAIN;
            map.GetHex(column, row).city = city;
            cities.push_back(city);
        }
    cCitiesDiagram diagram;
    diagram.Build(cities);
    // Links to the grid neighbours both ways plus a few random one-way links.
    std::mt19937 rng(1000);
    auto& nodes = diagram.Nodes();
    for (int i = 0; i < 1000; ++i) {
        if (i % 50 != 49) nodes[static_cast<size_t>(i)].links.push_back({i + 1, 0});
        if (i % 50 != 0) nodes[static_cast<size_t>(i)].links.push_back({i - 1, 0});
        if (i + 50 < 1000) nodes[static_cast<size_t>(i)].links.push_back({i + 50, 0});
        if (i >= 50) nodes[static_cast<size_t>(i)].links.push_back({i - 50, 0});
        nodes[static_cast<size_t>(i)].links.push_back({static_cast<int>(rng() % 1000), static_cast<int>(rng() % 2)});
    }
    for (auto _ : state) {
        for (cCity* city : cities) city->ComputeHops(diagram);
        benchmark::DoNotOptimize(cities.back()->hopTable.data());
    }
    state.counters["cities"] = 1000;
}
BENCHMARK(BM_HopTables1000Cities)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The landing search over open land with no beach to find (the worst case), ours against the literal one.
void BM_LandingSearch(benchmark::State& state) {
    cBenchServices services;
    cMap map;
    map.Reset(40, 40);
    for (sHex& hex : map.Hexes()) {
        hex.terrain = TERRAIN_PLAIN;
        hex.controller = 1;
    }
    const int radius = static_cast<int>(state.range(0));
    const bool literal = state.range(1) != 0;
    int column = 0, row = 0;
    size_t queued = 0;
    for (auto _ : state) {
        sHexCoord out{};
        bool found = literal ? LiteralLanding(map, 1, 20, 20, 1, radius, false, out, queued)
                             : map.FindLandingHex(1, 20, 20, 1, radius, column, row, false);
        benchmark::DoNotOptimize(found);
    }
    if (literal) state.counters["queued"] = static_cast<double>(queued);
}
BENCHMARK(BM_LandingSearch)->Args({4, 0})->Args({4, 1})->Args({8, 0})->Args({8, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
