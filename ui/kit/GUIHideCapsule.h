// Several controls of one kind in one place of a layout, at most one of them shown: page 0 of the
// stack is an empty placeholder with the first control's size limits, object i is page i + 1. The
// shown object is enabled and every other one disabled.
#pragma once

#include <QPushButton>
#include <QStackedWidget>

#include <cstdio>
#include <vector>

#include "kit/GUISlider.h"

namespace GUI
{

template <typename T> class CHideCapsuleBase : public QStackedWidget
{
public:
    explicit CHideCapsuleBase(QWidget* parent) : QStackedWidget(parent) {}

    // The object's index; the index it has when it is in already; -1 for null.
    int AddObject(T* object)
    {
        if (!object)
            return -1;
        for (size_t i = 0; i < m_vecObjects.size(); ++i)
            if (m_vecObjects[i] == object)
                return static_cast<int>(i);
        if (count() == 0)
        {
            setSizePolicy(object->sizePolicy());
            setMinimumSize(object->minimumSize());
            setMaximumSize(object->maximumSize());
            QWidget* placeholder = new QWidget(this);
            placeholder->setSizePolicy(object->sizePolicy());
            placeholder->setMinimumSize(object->minimumSize());
            placeholder->setMaximumSize(object->maximumSize());
            placeholder->setVisible(true);
            addWidget(placeholder);
        }
        m_vecObjects.push_back(object);
        object->setVisible(true);
        addWidget(object);
        return static_cast<int>(m_vecObjects.size()) - 1;
    }

    T* GetObject(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_vecObjects.size()))
        {
            std::printf("GUI::CHideCapsuleBase::GetObject() -> Index out of range!\n");
            std::fflush(stdout);
            return nullptr;
        }
        return m_vecObjects[static_cast<size_t>(index)];
    }

    // Shows the object at index enabled and disables the others; any other index shows the
    // placeholder. Objects already in the right state are not touched.
    void ShowObject(int index)
    {
        const int objects = static_cast<int>(m_vecObjects.size());
        for (int c = 0; c < objects; ++c)
            if ((c == index) != IsObjectActive(c))
                ActivateObject(c, c == index);
        const int page = index >= 0 && index < objects ? index + 1 : 0;
        if (page != currentIndex() && page < count())
            setCurrentIndex(page);
    }

    virtual void ActivateObject(int index, bool active) = 0;
    virtual bool IsObjectActive(int index) const = 0;

protected:
    std::vector<T*> m_vecObjects;
};

class CPushButtonHideCapsule : public CHideCapsuleBase<QPushButton>
{
    Q_OBJECT
public:
    explicit CPushButtonHideCapsule(QWidget* parent);

    void ActivateObject(int index, bool active) override;
    bool IsObjectActive(int index) const override;
};

class CSliderHideCapsule : public CHideCapsuleBase<CSlider>
{
    Q_OBJECT
public:
    explicit CSliderHideCapsule(QWidget* parent);

    void ActivateObject(int index, bool active) override;
    bool IsObjectActive(int index) const override;
};

} // namespace GUI
