/*
 * Hashes bytes with OpenSSL's one-shot digest call; a failure is logged and gives an empty string.
 */
#include "core/Util.h"

#include <openssl/evp.h>

#include <span>

#include "engine/Log.h"
#include "engine/TextBytes.h"

namespace tolvaro {

std::string Util::getMd5(std::string_view msg) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(msg.data(), msg.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("Util", "getMd5(): digest failed");
        return {};
    }
    // MD5 fills 16 bytes of the larger buffer, so the span stops at `length`.
    return text::HexLower(std::span(digest, length));
}

}  // namespace tolvaro
