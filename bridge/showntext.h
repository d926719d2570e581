#pragma once

#include <QString>
#include <QVariant>

// Texts from the core that the interface keeps and shows (progress stages and
// details, errors, core failures) are bounded here, before anything holds them:
// a core may send megabytes where a line is meant.
namespace ShownText {

// Characters a shown text keeps at most.
inline constexpr qsizetype Limit = 400;
// A coded message is translated first and bounded again afterwards; its
// payload may be longer than the text it becomes, but not without end.
inline constexpr qsizetype CodedLimit = 8192;
// A manual-download plan lists files, so it may be long, but not without end;
// the texts the dialog shows of it are bounded as every other shown text.
inline constexpr qsizetype PlanLimit = 256 * 1024;

// The text when it fits; else the whole lines that fit and a line "…", or,
// when the first line alone is too long, its start and "…".
QString bound(const QString &text, qsizetype limit = Limit);

// A reply's error text: coded messages keep up to CodedLimit, a manual-download
// plan up to PlanLimit with its shown fields (a file's title and name, the
// error) bounded; a longer plan is cut, so it reads as a broken one. Every
// other text is bounded.
QString boundError(const QString &text);

// An event's payload with its shown texts bounded: "progress" (stage, detail,
// error) and "core_error"; every other event passes unchanged.
QVariant boundEvent(const QString &name, const QVariant &payload);

} // namespace ShownText
