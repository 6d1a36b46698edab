// The region lookup's answer, a text body from the location service: a successful answer that is UTF-8
// and within the size cap marks the lookup answered and blocks the region exactly when the text names one
// of the blocked cities; a body that is not UTF-8, is over the cap or comes with an HTTP error leaves the
// lookup unanswered and the region unblocked. Nothing throws.
#include "FuzzSupport.h"

#include "engine/platform/HttpClient.h"
#include "game/publisher/ADSDK.h"

#include <string>

using Kovra::ADParam::ADSDK;

namespace {

void Answer(Engine::HttpOutcome outcome, long status, std::string_view body) {
    ADSDK::ResetClassState();
    ADSDK::locationLookupPending = true;
    Engine::HttpResponse response;
    response.outcome = outcome;
    response.status = status;
    response.body = std::string(body);
    if (outcome != Engine::HttpOutcome::Success) response.error = "HTTP " + std::to_string(status);
    try {
        ADSDK::OnLocationAnswer(response);
    } catch (...) {
        Fuzz::Fail("the location answer threw", __FILE__, __LINE__);
    }
    FUZZ_CHECK(!ADSDK::locationLookupPending);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string_view body = Fuzz::Text(data, size);

    Answer(Engine::HttpOutcome::Success, 200, body);
    const bool usable = size <= ADSDK::MaxLocationBodyBytes && Fuzz::IsUtf8(body);
    FUZZ_CHECK(ADSDK::isAdInit == usable);
    bool namesCity = false;
    for (const std::string& city : ADSDK::limitLocation) namesCity = namesCity || body.find(city) != body.npos;
    FUZZ_CHECK(ADSDK::isLimitLocation == (usable && namesCity));

    // An error page saying the same is no answer.
    Answer(Engine::HttpOutcome::HttpError, 403, body);
    FUZZ_CHECK(!ADSDK::isAdInit && !ADSDK::isLimitLocation);

    // Nor is the same text padded past the cap.
    std::string padded(body);
    if (padded.size() <= ADSDK::MaxLocationBodyBytes) padded.resize(ADSDK::MaxLocationBodyBytes + 1, ' ');
    Answer(Engine::HttpOutcome::Success, 200, padded);
    FUZZ_CHECK(!ADSDK::isAdInit && !ADSDK::isLimitLocation);

    ADSDK::ResetClassState();
    return 0;
}
