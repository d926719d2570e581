import base64
import os

import organizer_records


def after(profile, run_dir):
    first = organizer_records.judge(profile)
    with open(os.path.join(profile, "pictures", "pictures.fixture.example", "modmenu.png"), "rb") as handle:
        expected = "data:image/png;base64," + base64.b64encode(handle.read()).decode()
    assert first.get("icon") == expected, f"first record's icon {str(first.get('icon'))[:60]!r}"
