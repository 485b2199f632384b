/*
 * Turns the event enumerations into text, with the overload picked by the argument's type. Each
 * overload lists its enumerators in a switch and passes whatever is left to one shared helper. The
 * words match the enumerators' spelling, case included, and the logging sink writes them as they
 * are, so changing one here changes the log.
 */
#include "apps/events/EventEnums.h"

namespace apps {

namespace {
// Prints the underlying number, so a value cast from an integer outside the list still gives
// readable text, such as "7" for a SessionStatue of 7.
template <class E>
std::string Digits(E value) {
    return std::to_string(static_cast<int32_t>(value));
}
}  // namespace

std::string NameOf(SessionStatue value) {
    // Without a default label, a compiler can warn when a new enumerator has no case.
    switch (value) {
        case SessionStatue::Started:
            return "Started";
        case SessionStatue::Completed:
            return "Completed";
    }
    return Digits(value);
}

std::string NameOf(ErrorSeverity value) {
    switch (value) {
        case ErrorSeverity::Undefined:
            return "Undefined";
        case ErrorSeverity::Debug:
            return "Debug";
        case ErrorSeverity::Info:
            return "Info";
        case ErrorSeverity::Warning:
            return "Warning";
        case ErrorSeverity::Error:
            return "Error";
        case ErrorSeverity::Critical:
            return "Critical";
    }
    return Digits(value);
}

std::string NameOf(AdType value) {
    switch (value) {
        case AdType::rewarded:
            return "rewarded";
        case AdType::interstitial:
            return "interstitial";
    }
    // The named values are 2 and 4, so a number between them has no name: 3 gives "3".
    return Digits(value);
}

std::string NameOf(EventADSName value) {
    switch (value) {
        case EventADSName::video_ads_available:
            return "video_ads_available";
        case EventADSName::video_ads_started:
            return "video_ads_started";
        case EventADSName::video_ads_watch:
            return "video_ads_watch";
    }
    return Digits(value);
}

std::string NameOf(EventADSResult value) {
    switch (value) {
        case EventADSResult::not_available:
            return "not_available";
        case EventADSResult::success:
            return "success";
        case EventADSResult::start:
            return "start";
        case EventADSResult::clicked:
            return "clicked";
        case EventADSResult::fail:
            return "fail";
        case EventADSResult::watched:
            return "watched";
        case EventADSResult::cancel:
            return "cancel";
    }
    return Digits(value);
}

std::string NameOf(ProgressionStatus value) {
    switch (value) {
        case ProgressionStatus::Undefined:
            return "Undefined";
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return Digits(value);
}

std::string NameOf(BannerPosition value) {
    switch (value) {
        case BannerPosition::TOP:
            return "TOP";
        case BannerPosition::BOTTOM:
            return "BOTTOM";
    }
    // Numbering starts at 1, so a zero-initialised position gives "0" rather than a name.
    return Digits(value);
}

}  // namespace apps
