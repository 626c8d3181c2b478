"""tavrel.summarize: the replication summary of a sweep's frame."""


def summarize(frame, confidence=0.95):
    raise NotImplementedError
