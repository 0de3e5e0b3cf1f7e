/*
 * Picks out, by grid position, the tiles drawn with the fixed green.
 */
#include "assets/terrain_colours.h"

namespace lumbra::inline assets
{

bool takesFixedGreen(int column, int row)
{
    return (column == 0 && row == 0) || (column == 4 && row == 3) || (column == 5 && row == 3);
}

} // namespace lumbra::inline assets
