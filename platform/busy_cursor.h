#pragma once

// Shows the wait cursor over the whole application while it lives, for work
// that may take longer than half a second; the destructor restores the cursor
// shown before, also when an exception leaves the scope. Nesting is allowed.
// Without a GUI application (command-line tools, some tests) it does nothing.
class TBusyCursor
{
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    bool active_;
};
