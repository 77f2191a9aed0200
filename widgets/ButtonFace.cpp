/*
 * Maps each skinned button to the image paths of its states, built from theme prefixes such as
 * g_ThemeButton, g_ThemeOutput and g_ThemeRoot. Most faces use the _Normal, _Focus, _Sel family
 * and leave the fourth path, selectedHover, empty. The others spell out their paths because their
 * names break the pattern or swap the states. An index outside its table gives an empty
 * ButtonFace.
 */
#include "ButtonFace.h"

#include "UiGlobals.h"

namespace {

// The usual image family: <base>_Normal, <base>_Focus, <base>_Sel.
ButtonFace family(const QString &base)
{
    return {base + QStringLiteral("_Normal"), base + QStringLiteral("_Focus"),
            base + QStringLiteral("_Sel"), QString()};
}

// The images of the delay channel buttons by delay group.
struct SpeakerGroupImages {
    const char *folder;
    const char *base;
};
// Entry i is the image base of speaker group i, folder followed by base name; the names and order
// are those drawSoundImages gives the Sound images.
constexpr SpeakerGroupImages kSpeakerGroups[faces::kSpeakerGroupFaces] = {
    {"Sound/Left/", "L_Hight"},   {"Sound/Left/", "L_Gen"},   {"Sound/Right/", "R_Hight"},
    {"Sound/Right/", "R_Gen"},    {"Sound/Center/", "C_Gen"}, {"Sound/Pass/", "L_Pass"},
    {"Sound/Pass/", "R_Pass"},    {"Sound/Pass/", "Pass"},
};

} // namespace

namespace faces {

ButtonFace textButton()
{
    return family(g_ThemeButton + QStringLiteral("Btn"));
}

ButtonFace maximizeButton()
{
    const QString max = g_ThemePublic + QStringLiteral("Main_max_");
    // The selected pair, Sel_Normal and Sel_Focus, is the restore glyph that maxButton draws for
    // the maximised window.
    return {max + QStringLiteral("Normal"), max + QStringLiteral("Focus"),
            max + QStringLiteral("Sel_Normal"), max + QStringLiteral("Sel_Focus")};
}

ButtonFace linkButton()
{
    ButtonFace face = family(g_ThemeButton + QStringLiteral("LinkUSB"));
    face.selectedHover = g_ThemeButton + QStringLiteral("LinkUSB_SelFocus");
    return face;
}

ButtonFace eqPageButton()
{
    // The first slot uses the GEQ image, while the second and third use PEQ images.
    return {g_ThemeButton + QStringLiteral("GEQ_Normal"), g_ThemeButton + QStringLiteral("PEQ_Focus"),
            g_ThemeButton + QStringLiteral("PEQ_Normal"), QString()};
}

ButtonFace presetButton()
{
    return family(g_ThemeButton + QStringLiteral("PG_BG"));
}

ButtonFace curveToggle(int output)
{
    return family(g_ThemeRoot + QStringLiteral("ChannelLine/Ch%1").arg(output + 1));
}

ButtonFace channelNameButton(int output)
{
    const QString base = g_ThemeRoot + QStringLiteral("CH_TypeName/CHTypeName_");
    const QString n = QString::number(output + 1);
    return {base + QStringLiteral("Normal_") + n, base + QStringLiteral("Focus_") + n,
            base + QStringLiteral("Sel_") + n, QString()};
}

ButtonFace muteButton()
{
    const QString mute = g_ThemeOutput + QStringLiteral("MUTE");
    return {mute + QStringLiteral("Normal"), mute + QStringLiteral("Focus"),
            mute + QStringLiteral("Sel"), QString()};
}

ButtonFace masterMuteButton()
{
    const QString mute = g_ThemeOutput + QStringLiteral("MUTE");
    // This is muteButton with the states swapped: its first slot is the MUTESel image and its
    // third is MUTENormal. Note that these names have no underscore after MUTE.
    return {mute + QStringLiteral("Sel"), mute + QStringLiteral("SelFocus"),
            mute + QStringLiteral("Normal"), mute + QStringLiteral("Focus")};
}

ButtonFace polarityButton()
{
    const QString out = g_ThemeOutput;
    // The image names depend on the interface language; the English names put Sel before Pol, the
    // Chinese ones put Sel first.
    if (isChineseUi())
        return {out + QStringLiteral("CH_Pol_Normal"), out + QStringLiteral("CH_Pol_Focus"),
                out + QStringLiteral("Sel_CH_Pol_Normal"), QString()};
    return {out + QStringLiteral("EN_Pol_Normal"), out + QStringLiteral("EN_Pol_Focus"),
            out + QStringLiteral("EN_Sel_Pol_Normal"), QString()};
}

ButtonFace eqBypassButton()
{
    const QString normal = g_ThemeOutput + QStringLiteral("EQByPass_Normal");
    // The first two slots share one image, so hovering leaves the bypass button unchanged.
    return {normal, normal, g_ThemeOutput + QStringLiteral("EQByPass_Sel"), QString()};
}

ButtonFace linkGroupButton(const QString &group)
{
    return family(g_ThemeButton + group);
}

ButtonFace speakerGroupButton(int group)
{
    // The range check keeps the index inside kSpeakerGroups; callers get an empty face instead.
    if (group < 0 || group >= kSpeakerGroupFaces)
        return {};
    return family(g_ThemeRoot + QLatin1String(kSpeakerGroups[group].folder)
                  + QLatin1String(kSpeakerGroups[group].base));
}

ButtonFace delayUnitButton(DelayUnit unit)
{
    // Any unit other than cm or ms falls through to the inch images.
    const QString base = g_ThemeRoot + QStringLiteral("Delay_Uint/")
                         + (unit == kUnitCm   ? QStringLiteral("CM_Unit_")
                            : unit == kUnitMs ? QStringLiteral("MS_Unit_")
                                              : QStringLiteral("Inch_Unit_"));
    return {base + QStringLiteral("Normal"), base + QStringLiteral("Focus"),
            base + QStringLiteral("Sel"), QString()};
}

ButtonFace listeningButton()
{
    return family(g_ThemeRoot + QStringLiteral("MOV72TRS/Btn"));
}

ButtonFace listeningMarker(int corner)
{
    static const char *const kCorners[4] = {"Front_Left", "Front_Right", "Rear_Left",
                                            "Rear_Right"};
    const QString mov = g_ThemeRoot + QStringLiteral("MOV72TRS/");
    const QString clear = mov + QStringLiteral("Tran");
    if (corner < 0 || corner >= 4)
        return {};
    // Both unselected slots show the clear Tran marker, and only the selected slot shows the
    // corner. Corners 0 to 3 are front left, front right, rear left and rear right, the order in
    // which drawSeatImages draws the markers.
    return {clear, clear, mov + QLatin1String(kCorners[corner]), QString()};
}

ButtonFace sourceBox()
{
    const QString source = g_ThemePublic + QStringLiteral("InputSource_");
    // These combo faces have only two images, so the selected and selected-hover paths stay empty.
    return {source + QStringLiteral("Normal"), source + QStringLiteral("Focus"), QString(),
            QString()};
}

ButtonFace crossoverBox()
{
    const QString map = g_ThemeRoot + QStringLiteral("HLP/CH_Map_");
    return {map + QStringLiteral("Normal"), map + QStringLiteral("Focus"), QString(), QString()};
}

} // namespace faces
