// The monthly weather roll of the land hexes.
#include "map/weather.h"

#include "kit/helpers.h"
#include "map/hex_map.h"

#include "kit/poison.h"

void cMap::RollWeather(int month) {
    if (month < 0 || month >= kMonths) return;
    // Column by column, so that a seed gives the same weather on the same map.
    for (int column = 0; column < width_; ++column)
        for (int row = 0; row < height_; ++row) {
            sHex& hex = GetHex(column, row);
            if (hex.IsWater() || hex.weatherRoll == 0) continue;
            if (RandomRange(1, 100) <= hex.snowChance[month]) {
                hex.weather = WEATHER_SNOW;
                continue;
            }
            hex.weather = RandomRange(1, 100) <= hex.mudChance[month] ? WEATHER_MUD : WEATHER_GOOD;
        }
}
