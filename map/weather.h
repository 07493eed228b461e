// Weather states of a hex and the texts that name them.
#pragma once

// The weather of a hex (a 32-bit value in the hex record).
enum eWeather : int {
    WEATHER_GOOD = 0,
    WEATHER_SNOW = 1,
    WEATHER_MUD = 2,
};

constexpr int kWeatherStates = 3;
constexpr int kMonths = 12;

// The text key that names a weather state on the hex panel; null for a value that is no state.
constexpr const char* WeatherTextKey(int weather) {
    switch (weather) {
        case WEATHER_GOOD: return "weather_good";
        case WEATHER_SNOW: return "weather_snow";
        case WEATHER_MUD: return "weather_mud";
        default: return nullptr;
    }
}
