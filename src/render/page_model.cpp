/*
 * Reads packed one-bit-per-dot bitmaps whose data may stop short of width × height.
 */
#include "render/page_model.h"

namespace quorva::render {

bool Bitmap::dot(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return false;
    const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>((width + 7) / 8) +
                           static_cast<std::size_t>(column / 8);
    // Example: width 10 gives 2 bytes a row; dot (9, 1) is byte 3, mask 0x40.
    return at < rows.size() && (rows[at] & (0x80 >> (column % 8))) != 0;
}

int Bitmap::drawnHeight() const {
    if (width <= 0 || height <= 0) return 0;
    const std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
    // Partly filled rows count: width 10 with 5 bytes reaches 3 rows.
    const std::size_t reached = (rows.size() + rowBytes - 1) / rowBytes;
    return reached < static_cast<std::size_t>(height) ? static_cast<int>(reached) : height;
}

}  // namespace quorva::render
