#include "ScreenRegistry.h"

namespace app {

void registerScreens()
{
}

} // namespace app
