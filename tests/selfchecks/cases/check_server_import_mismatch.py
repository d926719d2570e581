import check_server_import


def after(profile, run_dir):
    assert check_server_import.served(run_dir) >= 1, "the status server served no status"
    assert sorted(check_server_import.instances(profile)) == ["demo"], "an instance was created"
