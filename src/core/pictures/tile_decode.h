#pragma once

namespace tavro {

// How a painter takes a tile's picture, which the tile keeps compressed.
enum class TileDecode
{
    Later, // on screen: decoded on the workers and drawn once it arrives
    Now,   // a capture or an export: decoded then and there, on the calling thread
};

} // namespace tavro
