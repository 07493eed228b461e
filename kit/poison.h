// Included last in every source file: the game's own generator and formatter are the only ones.
#pragma once

#pragma GCC poison rand srand sprintf swprintf vsprintf strcpy gets wcscpy
