#pragma once

// The programs' one gettext text domain: the catalogues are
// LANG/LC_MESSAGES/vq8config.mo, the template po/vq8config.pot.
inline constexpr const char* TextDomain = "vq8config";
