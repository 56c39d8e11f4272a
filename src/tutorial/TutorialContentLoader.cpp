/*
 * Turns tutorial JSON into a TutorialContent. Load checks the file's size, reads it whole and
 * hands the text to Parse, which bounds size and depth before Read walks the resulting document.
 * Each entry of "tutorials" goes through ReadSequence, which has the registry make its steps.
 * Content faults travel up as TutorialContentException, and Load puts the file's name in front of
 * those raised by Parse.
 */
#include "tutorial/TutorialContentLoader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace Corvalis::Tutorial {

namespace {

std::shared_ptr<TutorialStepCollection> ReadSequence(const nlohmann::json& value, const std::string& path,
                                                     const TutorialContentRegistry& registry) {
    TutorialContentFields fields(value, path, registry);
    auto sequence = std::make_shared<TutorialStepCollection>();
    // Without this test an absent id would come back as the reader's fallback, Control, and the
    // sequence would pass for that tutorial. An explicit null counts as missing too.
    if (!fields.Has("tutorialId")) fields.Fail("tutorialId", "missing");
    sequence->tutorialId = fields.TutorialId("tutorialId");
    sequence->triggerCompletionEvent = fields.Bool("triggerCompletionEvent", true);
    sequence->TutorialConditions = fields.Conditions("TutorialConditions");
    fields.Array("Steps", [&](const nlohmann::json& step, const std::string& stepPath) {
        sequence->Steps.push_back(registry.CreateStep(step, stepPath));
    });
    // Must follow the last read, because a field not asked for by then is reported as unknown.
    fields.CheckAllRead();
    return sequence;
}

}  // namespace

TutorialContent TutorialContentLoader::Parse(std::string_view text, const TutorialContentRegistry& registry) {
    if (text.size() > MaxFileBytes) {
        throw TutorialContentException("The tutorial content is larger than " + std::to_string(MaxFileBytes) +
                                       " bytes");
    }
    bool tooDeep = false;
    nlohmann::json::parser_callback_t depthLimit = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                              nlohmann::json&) {
        // Depth 32 still passes and 33 sets the flag. It then stays set, so the callback rejects
        // all that follows.
        if (depth > MaxDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), depthLimit, false);
    // Tested before is_discarded, since a document cut off by the depth limit can come back
    // discarded too and would be reported as invalid JSON.
    if (tooDeep) {
        throw TutorialContentException("The tutorial content is nested deeper than " +
                                       std::to_string(MaxDepth) + " levels");
    }
    if (document.is_discarded()) throw TutorialContentException("The tutorial content is not valid JSON");
    return Read(document, registry);
}

TutorialContent TutorialContentLoader::Read(const nlohmann::json& document,
                                            const TutorialContentRegistry& registry) {
    TutorialContent content;
    // With an empty path the top-level names stand alone in errors, as in "tutorials[0]".
    TutorialContentFields fields(document, "", registry);
    content.tutorialMatchScene = fields.String("tutorialMatchScene");
    fields.Array("tutorials", [&](const nlohmann::json& sequence, const std::string& path) {
        content.tutorials.push_back(ReadSequence(sequence, path, registry));
    });
    fields.CheckAllRead();
    return content;
}

TutorialContent TutorialContentLoader::Load(const std::filesystem::path& file,
                                            const TutorialContentRegistry& registry) {
    std::error_code error;
    // The size is tested before reading, so that an oversized file is not pulled into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw TutorialContentException(file.string() + ": cannot be read (" + error.message() + ")");
    if (size > MaxFileBytes) {
        throw TutorialContentException(file.string() + ": larger than " + std::to_string(MaxFileBytes) +
                                       " bytes");
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    if (!stream.good() && !stream.eof()) throw TutorialContentException(file.string() + ": cannot be read");
    try {
        return Parse(text.str(), registry);
    } catch (const TutorialContentException& fault) {
        throw TutorialContentException(file.filename().string() + ": " + fault.what());
    }
}

}  // namespace Corvalis::Tutorial
