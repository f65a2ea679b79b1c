/*
 * Builds shared clips and keeps them in a library by name, filled one at a time or from a JSON
 * table. LoadFile turns a file into JSON and hands it to Load, which checks each entry and passes
 * the good ones to Register. Bad input costs a log line and that entry or table; clips already
 * registered stay.
 */
#include "platform/media/AudioClip.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/DataFile.h"
#include "platform/Log.h"

namespace sl {

AudioClipRef MakeAudioClip(std::string name, float length, std::string file) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // Zero is allowed here, though Load rejects it. A voice with such a clip ends at its first
    // time step, even when looping.
    clip->length = std::isfinite(length) && length > 0.0f ? length : 0.0f;
    clip->file = std::move(file);
    return clip;
}

AudioClipRef AudioClipLibrary::Register(std::string name, float length, std::string file) {
    // The name is copied here because the next line moves it into the map.
    AudioClipRef clip = MakeAudioClip(name, length, std::move(file));
    clips_.insert_or_assign(std::move(name), clip);
    return clip;
}

AudioClipRef AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// Names come out in the map's sorted order, not in order of registration.
std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

int AudioClipLibrary::Load(const nlohmann::json& table, Log& log, std::string_view source) {
    const std::string where(source);
    if (!table.is_object() || !table.contains("clips") || !table["clips"].is_array()) {
        log.Write("Audio clips: " + where + " has no \"clips\" list");
        return 0;
    }
    int added = 0;
    // Covers this table only, so an entry may still replace a clip registered earlier. Names are
    // added after the length check: a "Buy" of length 0 followed by one of 1.25 keeps the second.
    std::set<std::string, std::less<>> seen;
    const auto& list = table["clips"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        const std::string at = where + " entry " + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get<std::string>().empty()) {
            log.Write("Audio clips: " + at + " has no name");
            continue;
        }
        const std::string name = e["name"].get<std::string>();
        // A missing or non-numeric length becomes 0, so the check below rejects it with the same
        // message.
        const float length = e.contains("length") && e["length"].is_number()
                                 ? e["length"].get<float>()
                                 : 0.0f;
        if (!std::isfinite(length) || length <= 0.0f) {
            log.Write("Audio clips: " + at + " (" + name + ") needs a positive length");
            continue;
        }
        if (!seen.insert(name).second) {
            log.Write("Audio clips: " + at + " repeats " + name + "; the first entry is kept");
            continue;
        }
        std::string file;
        if (e.contains("file") && e["file"].is_string()) file = e["file"].get<std::string>();
        Register(name, length, std::move(file));
        ++added;
    }
    return added;
}

int AudioClipLibrary::LoadFile(const std::filesystem::path& path, Log& log) {
    // A folder or an unreadable file is a line, not a read error thrown through the game.
    const auto text = ReadDataText(path, log, "Audio clips", {});
    if (!text) return 0;
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
    if (table.is_discarded()) {
        log.Write("Audio clips: " + path.string() + " is not valid JSON");
        return 0;
    }
    return Load(table, log, path.string());
}

}  // namespace sl
