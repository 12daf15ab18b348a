#include "framework/VelderProductHooks.h"

#include "BinaryData.h"

#include <cstring>

// The framework draws its text in Roboto, embedded in three weights.
VelderAssetBytes getVelderFontFromAssets (const char* weight)
{
    if (std::strcmp (weight, "black") == 0)
        return { BinaryData::RobotoBlack_ttf, (size_t) BinaryData::RobotoBlack_ttfSize };
    if (std::strcmp (weight, "medium") == 0)
        return { BinaryData::RobotoMedium_ttf, (size_t) BinaryData::RobotoMedium_ttfSize };
    return { BinaryData::RobotoRegular_ttf, (size_t) BinaryData::RobotoRegular_ttfSize };
}
