#pragma once
// The vocabulary of the simulated ad networks: ad formats, errors, rewards, consent states and
// the per-network settings that decide how a network behaves (fill rate, latency, failures,
// video lengths). See AdsSystem.h for the rules every network follows.

#include <string>

namespace sl {

enum class AdFormat : int { Interstitial, Rewarded };

// How a network misbehaves, on purpose (data/ads.json, tests).
enum class AdFailure : int {
    None,
    LoadError,  // every load answers with a network error after its latency
    ShowError,  // loads succeed, every show fails
    NoAnswer,   // loads never answer at all
};

namespace AdErrorCode {
inline constexpr int InvalidRequest = 1;  // e.g. an empty unit id
inline constexpr int NetworkError = 2;
inline constexpr int NoFill = 3;
inline constexpr int NotReady = 4;        // shown after it was shown, released or before loading
inline constexpr int AlreadyShowing = 5;  // another video holds the screen
inline constexpr int ShowFailed = 6;
inline constexpr int ConsentError = 7;
inline constexpr int InspectorOpen = 8;
inline constexpr int NoScreen = 9;        // no ad screens are installed (AdsSystem::SetScreens)
}  // namespace AdErrorCode

struct AdError {
    int code = 0;
    std::string message;
    // "No fill (code 3)"
    std::string ToString() const { return message + " (code " + std::to_string(code) + ")"; }
};

struct AdReward {
    std::string type = "Reward";
    double amount = 1.0;
};

enum class ConsentStatus : int {
    Unknown,      // no consent information yet this run
    NotRequired,  // the player is not asked
    Required,     // the player must answer the form
    Obtained,     // the player answered
};

struct AdNetworkSettings {
    // Chance that a load finds an ad (0: never, 1: always).
    float fillRate = 1.0f;
    // Real seconds until a load (or a consent update) answers, drawn evenly from this range.
    float minLatency = 0.5f;
    float maxLatency = 1.5f;
    // Real seconds until initialisation completes.
    float initLatency = 0.25f;
    AdFailure failure = AdFailure::None;
    // Real seconds a video holds the screen.
    float interstitialLength = 5.0f;
    float rewardedLength = 15.0f;
    // A player without a stored answer must answer the consent form.
    bool consentRequired = false;
    // Non-empty: every consent update fails with this message.
    std::string consentError;
};

const char* ToString(AdFormat format);
const char* ToString(ConsentStatus status);

}  // namespace sl
