#pragma once

#include "checkframe.h"
#include "checkreport.h"
#include "selfchecktable.h"

#include <QQuickWindow>

#include <memory>

// A run that can end itself from its own step: finish needs the shared
// reference every callback holds, and the run is always made shared.
class ContentRun
    : public CheckRun
    , public std::enable_shared_from_this<ContentRun>
{
public:
    // Passed exactly when the error is empty.
    void end(const QString &error) { finish(shared_from_this(), error); }

    // The next phase, counting frames again from a fresh one.
    void advance()
    {
        ++phase;
        frames = 0;
        if (window)
            window->update();
    }

    // Report name and deadline from the option's row of the one table; the
    // row's timer interval is returned for start().
    int declare(QStringView option)
    {
        const SelfCheckRow *row = findSelfCheck(option);
        if (!row)
            return 40;
        reportName = QString(row->report);
        deadlineMs = qint64(row->deadlineS) * 1000;
        return row->timerMs;
    }
};
