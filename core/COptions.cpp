/*
 * Creates the single options object on demand, and anew after destroy().
 */
#include "COptions.h"

COptions* COptions::m_pInstance = nullptr;

COptions* COptions::getInstance()
{
    if (!m_pInstance)
        m_pInstance = new COptions();
    return m_pInstance;
}

void COptions::destroy()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}
