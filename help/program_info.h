#pragma once

// The program's name, version, home page and copyright, shown by the manual and About windows.
// FOLKROLL_VERSION is set by the build from the project's version.
#ifndef FOLKROLL_VERSION
#error "FOLKROLL_VERSION must be defined by the build"
#endif

namespace folkroll {

inline constexpr char kProgramName[] = "Folkroll";
inline constexpr char kProgramVersion[] = FOLKROLL_VERSION;
inline constexpr char kHomePage[] = "https://folkroll.example.org/";
// The home page as shown to the user, without the scheme.
inline constexpr char kHomePageShown[] = "folkroll.example.org";
inline constexpr char kCopyright[] = "Copyright (C) 2026 the Folkroll authors";
// The same for the About window's narrow panel (UTF-8).
inline constexpr char kCopyrightShort[] = "\u00A9 2026 Folkroll authors";

}  // namespace folkroll
