#pragma once

#include "checkframe.h"
#include "checkreport.h"

#include <memory>

// A run that can end itself from its own callbacks.
class OwnedRun
    : public CheckRun
    , public std::enable_shared_from_this<OwnedRun>
{
public:
    void pass() { finish(shared_from_this(), true, QString()); }
    void fail(const QString &error) { finish(shared_from_this(), false, error); }
    void end(bool passed, const QString &error) { finish(shared_from_this(), passed, error); }
};
