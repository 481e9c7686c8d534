#pragma once

#include "common/Messages.h"

// Message boxes on screen, parented to the active window.
class QtMessagePresenter final : public MessagePresenter
{
public:
    MessageAnswer present(const MessageRequest& request) override;
};
