// The save-entity string-array codec and the game's catalogue and configuration assets under damaged
// input: a corrupt stored array decodes to nothing (logged), a damaged asset gives its documented
// defaults, and whatever is accepted is well-formed.
#include "Mutator.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/economy/AudioClipsAsset.h"
#include "game/economy/GameConfigAsset.h"
#include "game/economy/GunTemplatesAsset.h"
#include "game/economy/StringArrayCodec.h"
#include "game/economy/VehicleTemplatesAsset.h"
#include "game/player/GunIKMappingsAsset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Engine;
using App::SaveSystem::StringArrayCodec;

namespace {

// A file that does not open gives an empty string and no error here, so the callers assert that
// the text is not empty before they damage it. Binary mode keeps the bytes as they are on disk.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(AssetPath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(StringArrayCodecRobustness, DamagedStoredArraysDecodeToNothingOrToStorableEntries) {
    // The sample mixes the awkward entries: an empty one, two-, three- and four-byte UTF-8, a long
    // run of 255 characters, and one that contains the '|' found in the stored form. The last
    // shows that '|' inside an entry must not split it.
    const std::vector<std::string> entries = {
        "pistol", "", "Gaß", "中文", "\xF0\x9F\x98\x80 smile", std::string(255, 'x'), "a|b|c", "sedan"};
    const auto stored = StringArrayCodec::Encode(entries, "guns");
    ASSERT_TRUE(stored);
    // The undamaged value must survive the round trip first, or the failures below would say
    // nothing about damage.
    ASSERT_EQ(StringArrayCodec::Decode(*stored, "guns"), entries);

    const std::vector<std::string> cases = Robust::MutatedCases(*stored, 0x5A7E, 200, 1500);
    LogCapture log;
    int decoded = 0;
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        std::vector<std::string> out;
        ASSERT_NO_THROW(out = StringArrayCodec::Decode(cases[n], "guns"));
        // An empty result needs an explanation: either an error was logged for this case, or the
        // text starts like a stored empty array. The substr call starts at position 0, so it
        // cannot throw even when damage left fewer than five characters.
        if (out.empty() && cases[n] != *stored) {
            // An empty array decodes to nothing as well, silently; damage is logged.
            if (log.Count(LogLevel::Error) == 0) {
                // Bytes after the last entry are ignored, so "Aw==|<anything>" also reads as [].
                EXPECT_EQ(cases[n].substr(0, 5), "Aw==|");
            }
        }
        // Damage can leave a readable array, for example when only a letter inside an entry
        // changed. The result may then differ from the original entries, so it is checked against
        // the codec's own rules and not against them.
        if (!out.empty()) {
            ++decoded;
            for (const std::string& e : out) EXPECT_TRUE(StringArrayCodec::IsStorableEntry(e));
            // What decodes encodes back to text that decodes the same.
            const auto again = StringArrayCodec::Encode(out, "guns");
            // Stops here if encoding gave nothing, because the next line dereferences the result.
            ASSERT_TRUE(again);
            EXPECT_EQ(StringArrayCodec::Decode(*again, "guns"), out);
        }
        (void)StringArrayCodec::Base64Decode(cases[n]);
        // The silent-case check above looks for a count of zero, so an error left over from one
        // case would hide a silent failure in the next.
        log.Clear();
    }
    // Without at least one case that decoded to entries, the storable and round-trip checks would
    // have passed without running.
    EXPECT_GT(decoded, 0);
}

TEST(StringArrayCodecRobustness, NamedCorruptValues) {
    // Several of these are near misses of the accepted empty array "Aw==|": one lacks the
    // separator, one has a padding sign too few, one repeats the prefix. Each must be refused by
    // itself.
    const char* cases[] = {
        "",
        "|",
        "Aw==",
        "AwE=|",
        "AwEC|A",
        "/////|",
        "Aw=|",
        "A===|",
        "Aw==Aw==|",
        "====|",
        "AwH/|abc",
        "AwE|a",
        "BAEC|ABC" /* another tag */,
        "AwEC|A\xF0\x9F",
        "AwEB|\xF0\x9F\x98\x80" /* ends inside a pair */,
        "AwEC|\xFF\xFE\xFD",
        "Aw\n=|",
    };
    LogCapture log;
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        std::vector<std::string> out;
        ASSERT_NO_THROW(out = StringArrayCodec::Decode(c, "guns"));
        EXPECT_TRUE(out.empty());
        // Exactly one error for each value: zero would be a silent loss, and two would mean the
        // same damage is reported twice. The Clear below restarts the count for the next value.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        log.Clear();
    }
}

TEST(CatalogueRobustness, DamagedGameConfigGivesValuesInRange) {
    const std::string sample = ReadAsset("config/game_config.json");
    ASSERT_FALSE(sample.empty());
    LogCapture log;
    for (const std::string& text : Robust::MutatedCases(sample, 0xC0F, 150, 800)) {
        // The parse result is deliberately not checked. A refused text has a root that does not
        // exist, and FromJson must still return a usable asset from it.
        const JsonDocument doc = JsonDocument::Parse(text, "game_config.json");
        std::shared_ptr<const App::GameConfigAsset> a;
        ASSERT_NO_THROW(a = App::GameConfigAsset::FromJson(doc.Root()));
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->killMoneyPercentage >= 0 && a->killMoneyPercentage <= 100);
        EXPECT_GE(a->minKillMoney, 0);
        // Together with the line above this gives 0 <= min <= max. A damaged file that holds min
        // 50 and max 20 must therefore not come out as that pair.
        EXPECT_GE(a->maxKillMoney, a->minKillMoney);
        log.Clear();
    }
}

TEST(CatalogueRobustness, DamagedCataloguesKeepOnlyWellFormedEntries) {
    const std::string guns = ReadAsset("catalogues/gun_templates.json");
    const std::string vehicles = ReadAsset("catalogues/vehicle_templates.json");
    const std::string yells = ReadAsset("catalogues/burning_yells.json");
    ASSERT_FALSE(guns.empty() || vehicles.empty() || yells.empty());
    LogCapture log;
    // A fixed seed makes the clip choices below repeat from run to run.
    Random random(3);
    for (const std::string& text : Robust::MutatedCases(guns, 0x6A5, 80, 500)) {
        const JsonDocument doc = JsonDocument::Parse(text, "gun_templates.json");
        std::shared_ptr<const App::GunTemplatesAsset> a;
        ASSERT_NO_THROW(a = App::GunTemplatesAsset::FromJson(doc.Root()));
        ASSERT_TRUE(a);
        // The list holds pointers so that the vectors are not copied. Grenade templates are left
        // out of this gun type check and appear only in the size check below.
        for (const auto* group : {&a->weaponLauncherTemplates, &a->collectableGunLoadTemplates})
            for (const App::GunTemplateEntry& e : *group) EXPECT_NE(e.gunType, App::GunType::Unknown);
        // Sorting may drop entries but must not add or repeat them: ten templates may give ten or
        // fewer, not eleven.
        EXPECT_LE(a->GetSortedWeaponLauncherTemplates().size(), a->weaponLauncherTemplates.size());
        EXPECT_LE(a->GetSortedCollectableGunLoadTemplates().size(), a->collectableGunLoadTemplates.size());
        EXPECT_LE(a->GetSortedGrenadeTemplates().size(), a->grenadeTemplates.size());
        log.Clear();
    }
    for (const std::string& text : Robust::MutatedCases(vehicles, 0x7E1, 80, 500)) {
        const JsonDocument doc = JsonDocument::Parse(text, "vehicle_templates.json");
        std::shared_ptr<const App::VehicleTemplatesAsset> a;
        ASSERT_NO_THROW(a = App::VehicleTemplatesAsset::FromJson(doc.Root()));
        ASSERT_TRUE(a);
        for (const auto* group : {&a->templates, &a->bikeTemplates, &a->superSportTemplates, &a->policeTemplates,
                                  &a->taxiTemplates, &a->ambulanceTemplates, &a->firetruckTemplates})
            for (const App::VehicleTemplateEntry& e : *group) {
                EXPECT_FALSE(e.tid.empty() || e.templateRef.path.empty());
                // This asks only that the id is found, not that this same entry comes back, so an
                // id that occurs in two groups still passes.
                EXPECT_NE(a->Find(e.tid), nullptr);
            }
        // These two lists hold bare template references without an id, so there is nothing to look
        // up and only the reference is checked.
        for (const auto* plain : {&a->bicycles, &a->gyroboards})
            for (const TemplateRef& r : *plain) EXPECT_TRUE(r.IsSet());
        // The byte 0xFF does not occur in valid UTF-8 and the JSON reader refuses invalid UTF-8,
        // so no accepted catalogue can contain this id by chance.
        EXPECT_EQ(a->Find("\xFF no such tid"), nullptr);
        log.Clear();
    }
    for (const std::string& text : Robust::MutatedCases(yells, 0x9E1, 100, 600)) {
        const JsonDocument doc = JsonDocument::Parse(text, "burning_yells.json");
        std::shared_ptr<const App::AudioClipsAsset> a;
        ASSERT_NO_THROW(a = App::AudioClipsAsset::FromJson(doc.Root()));
        ASSERT_TRUE(a);
        // An empty list answers "" rather than indexing nothing.
        const std::string& clip = a->GetRandomClip(random);
        if (a->clips.empty()) {
            EXPECT_TRUE(clip.empty());
        }
        log.Clear();
    }
}

TEST(CatalogueRobustness, DamagedGunIKMappingsFileGivesFiniteMappingsOrNone) {
    // Must be read before the asset root is moved below, while the path still leads to the real
    // asset.
    const std::string sample = ReadAsset("player/gun-ik-mappings.json");
    ASSERT_FALSE(sample.empty());
    // mkdtemp overwrites the six X characters in place, so this has to be a modifiable string;
    // afterwards it holds the name of the new folder.
    std::string templ = (std::filesystem::temp_directory_path() / "sc-robust-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const std::string oldRoot = AssetRoot();
    SetAssetRoot(templ);
    std::filesystem::create_directories(std::filesystem::path(templ) / "player");
    // Resolved after the root was switched, so the writes in the loop land in the temporary
    // folder. Taken earlier, this path would point at the real asset and the loop would overwrite
    // it.
    const std::string file = AssetPath("player/gun-ik-mappings.json");
    LogCapture log;
    int withMappings = 0;
    for (const std::string& text : Robust::MutatedCases(sample, 0x61C, 40, 300)) {
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
        // The inner block above has closed the stream by now, so the whole damaged text is on disk
        // before Load opens the file.
        App::Player::Definition::GunIKMappingsAsset a;
        ASSERT_NO_THROW(a = App::Player::Definition::GunIKMappingsAsset::Load());
        withMappings += a.mappings.empty() ? 0 : 1;
        for (const auto& m : a.mappings) {
            EXPECT_NE(a.GetIndex(m.gunType), -1);
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(std::isfinite(m.leftHandOffset[k]) && std::isfinite(m.rightHandIKLocalPosition[k]));
            }
            const Quat& q = m.rightHandIKLocalRotation;
            EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
            // A rotation must have unit length: (0.5, 0.5, 0.5, 0.5) gives 4 x 0.25 = 1 and
            // passes, while an all-zero quaternion is finite but gives 0 and fails.
            EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-3f);
        }
        log.Clear();
    }
    std::filesystem::remove(file);
    EXPECT_TRUE(App::Player::Definition::GunIKMappingsAsset::Load().mappings.empty());  // missing: empty
    // The root is global state, so it goes back to its old value before the folder it points to is
    // deleted; later tests in this process would otherwise look for assets in a folder that is
    // gone.
    SetAssetRoot(oldRoot);
    std::filesystem::remove_all(templ);
    EXPECT_GT(withMappings, 0);
}
