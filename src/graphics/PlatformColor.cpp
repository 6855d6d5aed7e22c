#include "graphics/PlatformColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace graphics {

namespace {

struct SystemColorEntry {
    std::optional<QPalette::ColorRole> role;
    QPalette::ColorGroup group;
    TColor32 classic; // the Windows classic scheme, used without a GUI application
};

// Indexed by the system colour number.
const std::array<SystemColorEntry, 31>& SystemColors()
{
    using P = QPalette;
    static const std::array<SystemColorEntry, 31> table{{
        {P::Button, P::Active, 0xFFC8C8C8},          // 0 scroll bar
        {P::Dark, P::Active, 0xFF3A6EA5},            // 1 desktop
        {P::Highlight, P::Active, 0xFF0A246A},       // 2 active caption
        {P::Mid, P::Active, 0xFF808080},             // 3 inactive caption
        {P::Window, P::Active, 0xFFD4D0C8},          // 4 menu
        {P::Base, P::Active, 0xFFFFFFFF},            // 5 window
        {P::Shadow, P::Active, 0xFF000000},          // 6 window frame
        {P::WindowText, P::Active, 0xFF000000},      // 7 menu text
        {P::Text, P::Active, 0xFF000000},            // 8 window text
        {P::HighlightedText, P::Active, 0xFFFFFFFF}, // 9 caption text
        {P::Window, P::Active, 0xFFD4D0C8},          // 10 active border
        {P::Window, P::Active, 0xFFD4D0C8},          // 11 inactive border
        {P::Dark, P::Active, 0xFF808080},            // 12 application workspace
        {P::Highlight, P::Active, 0xFF0A246A},       // 13 highlight
        {P::HighlightedText, P::Active, 0xFFFFFFFF}, // 14 highlighted text
        {P::Button, P::Active, 0xFFD4D0C8},          // 15 button face
        {P::Dark, P::Active, 0xFF808080},            // 16 button shadow
        {P::Text, P::Disabled, 0xFF808080},          // 17 grey text
        {P::ButtonText, P::Active, 0xFF000000},      // 18 button text
        {P::WindowText, P::Disabled, 0xFFD4D0C8},    // 19 inactive caption text
        {P::Light, P::Active, 0xFFFFFFFF},           // 20 button highlight
        {P::Shadow, P::Active, 0xFF404040},          // 21 3-D dark shadow
        {P::Midlight, P::Active, 0xFFD4D0C8},        // 22 3-D light
        {P::ToolTipText, P::Active, 0xFF000000},     // 23 tool tip text
        {P::ToolTipBase, P::Active, 0xFFFFFFE1},     // 24 tool tip background
        {std::nullopt, P::Active, 0xFFB5B5B5},       // 25 unused
        {P::Link, P::Active, 0xFF000080},            // 26 hot light
        {P::Highlight, P::Active, 0xFFA6CAF0},       // 27 gradient active caption
        {P::Mid, P::Active, 0xFFC0C0C0},             // 28 gradient inactive caption
        {P::Highlight, P::Active, 0xFF316AC5},       // 29 menu highlight
        {P::Window, P::Active, 0xFFECE9D8},          // 30 menu bar
    }};
    return table;
}

} // namespace

TColor32 Color32FromPlatform(TPlatformColor color)
{
    if (!IsSystemColor(color)) {
        if (color > 0x00FFFFFF)
            return clBlack32;
        return Color32(static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color >> 16));
    }
    const uint32_t index = color & 0x00FFFFFFu;
    if (index >= SystemColors().size())
        return clBlack32;
    const SystemColorEntry& entry = SystemColors()[index];
    if (!entry.role || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return entry.classic;
    return QGuiApplication::palette().color(entry.group, *entry.role).rgb() | 0xFF000000u;
}

} // namespace graphics
