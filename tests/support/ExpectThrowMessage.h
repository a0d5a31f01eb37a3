#pragma once

#include <gtest/gtest.h>
#include <string>

// Like EXPECT_THROW, and the exception's what() must be the message exactly.
#define EXPECT_THROW_MSG(statement, exceptionType, message)                                        \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << #statement " threw nothing";                                          \
        } catch (const exceptionType& thrown) {                                                    \
            EXPECT_EQ(std::string(thrown.what()), std::string(message)) << #statement;             \
        }                                                                                          \
    } while (false)
