#include "plugin/TCProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorFrame, ReportsNameAndTail)
{
    TCProcessor processor;
    EXPECT_EQ (processor.getName(), "Corvane");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 14.0);
}
