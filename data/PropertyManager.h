#pragma once
// Typed front for the small texts of table Settings, addressed by row and column number (1 to 10).
#include <array>
#include <string>

class PropertyManager {
public:
    static PropertyManager* getInstance();

    bool GetProperty(int id, int column, std::string& out);
    bool SetProperty(int id, int column, std::string& text);
    bool GetProperties(int id, int firstColumn, std::string& firstOut, int secondColumn, std::string& secondOut);
    bool SetProperties(int id, int firstColumn, std::string& firstText, int secondColumn, std::string& secondText);
    // Ten one-digit switches of the ad networks, packed as ten characters in row 1, column 1.
    bool GetAdNetworksState(std::array<signed char, 10>& states);
    bool SetAdNetworksState(const std::array<signed char, 10>& states);

private:
    PropertyManager() = default;
    static PropertyManager* ptrInstance;
};
