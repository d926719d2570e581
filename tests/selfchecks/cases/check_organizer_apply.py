import organizer_records


def after(profile, run_dir):
    first = organizer_records.judge(profile)
    assert not first.get("icon"), "icons were off, yet the record has one"
