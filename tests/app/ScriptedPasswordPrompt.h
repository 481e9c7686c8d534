#pragma once

#include "app/PasswordPrompt.h"

#include <optional>

// A password prompt that answers what the test set, and counts how often it was asked.
class ScriptedPasswordPrompt final : public PasswordPrompt
{
public:
    std::optional<QString> answer; // nullopt: the user gave none
    int asked = 0;
    std::optional<QString> askPassword() override
    {
        ++asked;
        return answer;
    }
};
