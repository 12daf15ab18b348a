#pragma once

// A widget that reaches up to the editor frame and into the product's resources.
#include "framework/editor/VelderLegacyUpdatedEditor.h"
#include "framework/popups/VelderPopupWindow.h"
#include "BinaryData.h"
