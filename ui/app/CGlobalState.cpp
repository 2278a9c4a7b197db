#include "app/CGlobalState.h"

void CGlobalState::DeleteInstance()
{
    // No instance exists yet: nothing to release.
}
