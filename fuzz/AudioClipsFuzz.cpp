// Audio clip lists (burning yells and the like): any document gives a list a random pick can be drawn
// from, answering "" when it is empty.
#include "FuzzSupport.h"

#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "game/economy/AudioClipsAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const Engine::JsonDocument doc = Engine::JsonDocument::Parse(Fuzz::Text(data, size), "burning_yells.json");
    const auto a = App::AudioClipsAsset::FromJson(doc.Root());
    FUZZ_CHECK(a != nullptr);
    Engine::Random random(size);
    for (int i = 0; i < 4; ++i) {
        const std::string& clip = a->GetRandomClip(random);
        if (a->clips.empty()) FUZZ_CHECK(clip.empty());
    }
    return 0;
}
