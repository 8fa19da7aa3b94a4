#include "core/Util.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "engine/Log.h"

namespace tolvaro {

std::string Util::getMd5(std::string_view msg) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(msg.data(), msg.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("Util", "getMd5(): digest failed");
        return {};
    }
    std::string hex;
    hex.reserve(length * 2);
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace tolvaro
