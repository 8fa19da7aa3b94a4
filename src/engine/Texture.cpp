/*
 * Reads a picture's size from its PNG header and counts the textures alive. Constructor and
 * destructor move one shared counter; LoadImage writes the size only after every check has passed,
 * so a refused image leaves the old one.
 */
#include "engine/Texture.h"

#include <array>
#include <cstdint>

namespace tolvaro {
namespace {

int& Live() {
    static int live = 0;
    return live;
}

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", width, height.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;
// The format allows up to 2^31 - 1; no picture of the game comes near this.
constexpr uint32_t kMaxSide = 16384;

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    // The first byte weighs most: 00 00 01 00 gives 256. Without the cast, a byte from 0x80 up
    // would sign-extend where char is signed and spoil the higher bits.
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

Texture::Texture(int width, int height) : _width(width), _height(height) {
    ++Live();
}

Texture::~Texture() {
    --Live();
}

int Texture::LiveCount() {
    return Live();
}

bool Texture::LoadImage(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes)
        return false;
    for (size_t i = 0; i < kSignature.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i])
            return false;
    // IHDR must come first, with its fixed 13 bytes of data.
    if (BigEndian32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR")
        return false;
    const uint32_t width = BigEndian32(bytes, 16);
    const uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return false;
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    return true;
}

std::shared_ptr<const Sprite> Sprite::Whole(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    // The size is copied now; a later LoadImage on the texture does not change it.
    if (texture)
        sprite->size = {static_cast<float>(texture->width()),
                        static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace tolvaro
