#pragma once

#include <cstdint>
#include <string>

namespace apps {

// Whether a session begins or ends.
enum class SessionStatue : int32_t { Started = 0, Completed = 1 };
// How serious a reported error is.
enum class ErrorSeverity : int32_t {
    Undefined = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Critical = 5
};
// The kind of ad an ad event is about.
enum class AdType : int32_t { rewarded = 2, interstitial = 4 };
// Which step of an ad an ad event reports.
enum class EventADSName : int32_t { video_ads_available = 0, video_ads_started = 1, video_ads_watch = 2 };
// The outcome an ad event reports.
enum class EventADSResult : int32_t {
    not_available = 0,
    success = 1,
    start = 2,
    clicked = 3,
    fail = 4,
    watched = 5,
    cancel = 6
};
// A level's progression step.
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
// Where a banner sits on screen.
enum class BannerPosition : int32_t { TOP = 1, BOTTOM = 2 };

// The value's name, or its decimal digits when it has none.
std::string NameOf(SessionStatue value);
// The value's name, or its decimal digits when it has none.
std::string NameOf(ErrorSeverity value);
// The value's name, or its decimal digits when it has none.
std::string NameOf(AdType value);
// The value's name, or its decimal digits when it has none.
std::string NameOf(EventADSName value);
// The value's name, or its decimal digits when it has none.
std::string NameOf(EventADSResult value);
// The value's name, or its decimal digits when it has none.
std::string NameOf(ProgressionStatus value);
// The value's name, or its decimal digits when it has none.
std::string NameOf(BannerPosition value);

}  // namespace apps
