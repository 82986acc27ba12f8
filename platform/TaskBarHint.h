#pragma once

class QWidget;

// Keeps a window out of the task bar and the pager: each of drawing mode's windows is part of the
// program's one presence there, not an entry of its own. Holds for every time the window shows.
void keepOutOfTaskBar(QWidget &window);
