#pragma once
// Sound clips: a name and a length. The engine never decodes sound; a clip may name a sound
// file that the front end plays, but its length comes from the data table so that a headless
// run times every sound exactly as the game would hear it.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sl {

class Log;

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds at pitch 1
    std::string file;     // for the front end; may be empty
};

// Clips are shared: sources and cue tables hold them; replacing a library entry leaves the
// holders of the old clip playing it.
using AudioClipRef = std::shared_ptr<const AudioClip>;

AudioClipRef MakeAudioClip(std::string name, float length, std::string file = {});

// The clips a world knows by name.
class AudioClipLibrary {
public:
    // Adds or replaces a clip. A negative or non-finite length counts as 0.
    AudioClipRef Register(std::string name, float length, std::string file = {});
    // Null when unknown.
    AudioClipRef Find(std::string_view name) const;
    bool Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    size_t Count() const { return clips_.size(); }
    std::vector<std::string> Names() const;

    // Reads {"clips": [{"name": "BuyClip", "length": 1.25, "file": "sfx/buy.ogg"}, ...]}.
    // An entry without a name, or without a positive length, is skipped with one log line; a
    // name repeated within the table keeps its first entry. Returns the number of clips added.
    int Load(const nlohmann::json& table, Log& log, std::string_view source = "clip table");
    // The same from a file; a missing or unparsable file logs one line and adds nothing.
    int LoadFile(const std::filesystem::path& path, Log& log);

private:
    std::map<std::string, AudioClipRef, std::less<>> clips_;
};

}  // namespace sl
