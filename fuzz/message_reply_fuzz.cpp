// Feeds arbitrary documents to the parse of every reply class the client builds from the wire.
// The first byte picks the reply type of the factory table; the rest is the JSON text, so every
// class sees absent, null and wrong-kind keys, nested records and lists.
// Run: build/fuzz/fuzz/message_reply_fuzz -max_total_time=60 fuzz/corpus/message_reply
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Json.h"
#include "engine/Log.h"
#include "net/messages/ReplyTable.h"

using namespace tolvaro;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto& table = ReplyTypes();
    const auto& entry = table[data[0] % table.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto doc = json::Parse(text, "fuzz");
    if (!doc)
        return 0;
    auto reply = entry.second();
    reply->Parse(*doc);
    // A reply is parsed once per document, but parsing again must not trip on kept state.
    reply->Parse(*doc);
    (void)reply->Succeed();
    return 0;
}
