#include "career/CareerScript.h"

#include <string>
#include <utility>

#include "career/GameManager.h"
#include "platform/script/ScriptRunner.h"

namespace sl {

namespace {

// "KEY VALUE": the key is the first word, the value the rest of the line.
std::pair<std::string, std::string> Split(const std::string& args) {
    const size_t start = args.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    const size_t end = args.find(' ', start);
    if (end == std::string::npos) return {args.substr(start), {}};
    const size_t value = args.find_first_not_of(' ', end);
    return {args.substr(start, end - start), value == std::string::npos ? std::string() : args.substr(value)};
}

}  // namespace

void RegisterCareerScriptCommands(ScriptRunner& runner) {
    runner.RegisterCommand(
        "career",
        [](World& world, const std::string& args, bool) {
            const auto [key, value] = Split(args);
            const std::string error = SetCareerSetting(world, key, value);
            return error.empty() ? ScriptResult::Done() : ScriptResult::Malformed(error);
        },
        [](const std::string& args) {
            const auto [key, value] = Split(args);
            if (key.empty()) return std::string("career needs KEY VALUE");
            return CheckCareerSetting(key, value);
        });
}

}  // namespace sl
