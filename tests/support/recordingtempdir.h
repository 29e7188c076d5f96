#pragma once

#include "tempdir.h"

#include "stubkit/recorder.h"

// A fresh directory per test, with the stand-ins' call log emptied before and after it.
class RecordingTempDirTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        tqstub::clear();
    }
    void TearDown() override
    {
        tqstub::clear();
        TempDirTest::TearDown();
    }
};
