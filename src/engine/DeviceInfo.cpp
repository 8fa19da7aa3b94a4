/*
 * Gathers the facts about the machine and keeps them in one shared optional. Get fills it on first
 * use, Set overwrites it, and Reset empties it so that the next Get reads the machine again. The
 * reference Get returns points into that optional, so it must not be held across a Reset.
 */
#include "engine/DeviceInfo.h"

#include <openssl/evp.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <fstream>
#include <optional>

namespace tolvaro {
namespace {

std::optional<DeviceFacts>& Override() {
    static std::optional<DeviceFacts> facts;
    return facts;
}

// A file that cannot be opened gives an empty string, which callers take as the signal to try
// their next source.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
        line.pop_back();
    return line;
}

// Sixteen hex digits, like the platform's own per-device ids: a hash keyed to this
// application, so the id cannot be linked to the machine id seen by other programs.
std::string HashedMachineId() {
    std::string machineId = FirstLine("/etc/machine-id");
    if (machineId.empty())
        machineId = FirstLine("/var/lib/dbus/machine-id");
    if (machineId.empty())
        return {};
    std::string input = "tolvaro-device:" + machineId;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Eight digest bytes at two digits each make the sixteen: the byte 0xaf, for instance, becomes
    // "a" from its high half and then "f".
    for (unsigned int i = 0; i < 8 && i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xf]);
    }
    return out;
}

}  // namespace

DeviceFacts DeviceInfo::ReadSystem() {
    DeviceFacts facts;
    // The `struct` keyword is needed because the function sysinfo hides the type of the same name.
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // totalram counts blocks of mem_unit bytes; it is widened first so that the product does
        // not overflow where long has 32 bits.
        unsigned long long bytes =
            static_cast<unsigned long long>(info.totalram) * static_cast<unsigned>(info.mem_unit);
        facts.systemMemorySizeMB = static_cast<int>(bytes / (1024ULL * 1024ULL));
    }
    facts.screenWidth = 1080;
    facts.screenHeight = 1920;
    facts.safeArea = {0, 0, 1080, 1920};
    facts.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (facts.deviceModel.empty()) {
        struct utsname name {};
        if (uname(&name) == 0)
            facts.deviceModel = std::string(name.sysname) + " " + name.machine;
    }
    facts.platform = RuntimePlatform::LinuxPlayer;
    facts.secureId = HashedMachineId();
    return facts;
}

const DeviceFacts& DeviceInfo::Get() {
    auto& facts = Override();
    if (!facts)
        facts = ReadSystem();
    return *facts;
}

void DeviceInfo::Set(const DeviceFacts& facts) {
    Override() = facts;
}

void DeviceInfo::Reset() {
    Override().reset();
}

}  // namespace tolvaro
