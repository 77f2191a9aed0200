#pragma once
// A published model change in short, and what the hub delivers for the
// changes published so far.

#include "records/DeviceData.h"
#include "edit/ModelChange.h"
#include "edit/ModelEvents.h"

#include <QSignalSpy>
#include <QStringList>
#include <utility>

// "o<output>:" with b<band>.. (bands), X crossover, M main item, I mix,
// D delay, L lock; "s<byte>" system bytes; "t:" tables EQ, LR, DL, GL, SO,
// TL; "names"; "locked".
inline QString describeChange(const ModelChange &c)
{
    QStringList out;
    for (int o = 0; o < kOutputCount; ++o) {
        QStringList p;
        for (int b = 0; b < kBandCount; ++b) {
            if (c.touchesBand(o, b))
                p << QStringLiteral("b%1").arg(b);
        }
        const std::pair<uint8_t, const char *> parts[] = {
            {ModelChange::Crossover, "X"}, {ModelChange::Main, "M"}, {ModelChange::Mix, "I"},
            {ModelChange::Delay, "D"},     {ModelChange::Lock, "L"}};
        for (const auto &[part, name] : parts) {
            if (c.touches(o, part))
                p << QLatin1String(name);
        }
        if (!p.isEmpty())
            out << QStringLiteral("o%1:%2").arg(o).arg(p.join(QLatin1Char(',')));
    }
    for (int b = 0; b < int(sizeof g_CurSys.b); ++b) {
        if (c.touchesSys(b))
            out << QStringLiteral("s%1").arg(b);
    }
    QStringList t;
    const std::pair<uint8_t, const char *> tables[] = {
        {ModelChange::EqLinks, "EQ"},   {ModelChange::LRLinks, "LR"}, {ModelChange::DelayLinks, "DL"},
        {ModelChange::GainLinks, "GL"}, {ModelChange::Solo, "SO"},    {ModelChange::TypeLock, "TL"}};
    for (const auto &[table, name] : tables) {
        if (c.touchesTables(table))
            t << QLatin1String(name);
    }
    if (!t.isEmpty())
        out << QStringLiteral("t:") + t.join(QLatin1Char(','));
    if (c.names)
        out << QStringLiteral("names");
    if (c.locked)
        out << QStringLiteral("locked");
    return out.join(QLatin1Char(' '));
}

// What the hub delivers for the changes published so far ("" for none).
inline QString deliveredChange()
{
    QSignalSpy spy(ModelEvents::hub(), &ModelEvents::Hub::changed);
    ModelEvents::flush();
    return spy.isEmpty() ? QString() : describeChange(spy.at(0).at(0).value<ModelChange>());
}
