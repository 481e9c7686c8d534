#pragma once

#include <functional>

class QWidget;

// Acts on the next modal dialog as soon as its modal loop runs, as a person would.
void OnNextModalDialog(std::function<void(QWidget*)> act);
