#pragma once

// The program's name, version, home page and copyright, shown by the manual and About windows.

namespace folkroll {

inline constexpr char kProgramName[] = "Folkroll";
// The project's version, set by the build; only program_info.cpp sees it, so a new version
// rebuilds one file.
extern const char kProgramVersion[];
inline constexpr char kHomePage[] = "https://folkroll.example.org/";
// The home page as shown to the user, without the scheme.
inline constexpr char kHomePageShown[] = "folkroll.example.org";
inline constexpr char kCopyright[] = "Copyright (C) 2026 the Folkroll authors";
// The same for the About window's narrow panel (UTF-8).
inline constexpr char kCopyrightShort[] = "\u00A9 2026 Folkroll authors";

}  // namespace folkroll
