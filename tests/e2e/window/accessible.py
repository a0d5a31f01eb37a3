"""The program's window as a screen reader sees it (AT-SPI)."""

import pyatspi


def accessible_tree(node):
    """The node and everything below it, depth first."""
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from accessible_tree(child)


def find_frame(title, pid=None):
    """The accessible frame with this title, of the process pid if given, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None or (pid is not None and application.get_process_id() != pid):
            continue
        for frame_index in range(application.childCount):
            frame = application.getChildAtIndex(frame_index)
            if frame is not None and frame.name == title:
                return frame
    return None
