// The windows' answers to the series model. Members no window took yet answer as the headless
// defaults do; each window overrides its own members when it exists.
#pragma once

#include "IHostServices.h"

class CEditorHostServices : public CHeadlessHostServices
{
public:
    CEditorHostServices() = default;
    ~CEditorHostServices() override = default;
};
