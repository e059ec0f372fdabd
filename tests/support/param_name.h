#pragma once

#include <gtest/gtest.h>

#include <string>

// Names a parameterised case after its table row's `name` field.
struct ByName {
    template <typename Param>
    std::string operator()(const testing::TestParamInfo<Param>& row) const {
        return row.param.name;
    }
};
